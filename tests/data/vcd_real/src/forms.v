// Signals in every form the dumps of this directory are read for: an ascending and a negative
// vector, a descending vector, a real with an exponent, named and unnamed generate blocks. Every
// value is set by a delay, so each signal's activity over the 100 ns run is worked out by hand.
`timescale 1ns/1ps
module forms;
    reg [0:3] asc;   // 1000 until 40 ns, then 0001
    reg [3:-4] neg;  // 0x01 until 60 ns, then 0x80
    reg [7:0] data;  // 0xA5 for the whole run
    real level;      // 1e-5, then 2.5e-3 from 30 ns
    initial begin
        asc = 4'b1000;
        neg = 8'h01;
        data = 8'hA5;
        level = 1e-5;
        #30 level = 2.5e-3;
        #10 asc = 4'b0001;
        #20 neg = 8'h80;
        #40 $finish;
    end
    genvar i;
    generate
        for (i = 0; i < 2; i = i + 1) begin : g_lane
            reg q; // lane 0: 0, then 1 from 20 ns; lane 1: 1, then 0 from 40 ns
            initial begin
                q = i;
                #(20 + 20 * i) q = ~q;
            end
        end
        if (1) begin
            reg u; // 1, then 0 from 70 ns
            initial begin
                u = 1'b1;
                #70 u = 1'b0;
            end
        end
    endgenerate
    initial begin
        $dumpfile("forms.vcd");
        $dumpvars(0, forms);
    end
endmodule
