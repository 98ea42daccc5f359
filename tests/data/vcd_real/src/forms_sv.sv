// SystemVerilog variable kinds as a simulator of the 2012 language dumps them.
`timescale 1ns/1ps
module forms_sv;
    logic [3:0] l;   // 0011, then 1100 from 50 ns
    bit b;           // 0, then 1 from 25 ns
    int n;           // 1 for the whole run
    byte y;          // 8'h0F for the whole run
    shortint s;      // 16'h0001 for the whole run
    longint w;       // 1 for the whole run
    initial begin
        l = 4'b0011;
        b = 1'b0;
        n = 1;
        y = 8'h0F;
        s = 16'h0001;
        w = 1;
        #25 b = 1'b1;
        #25 l = 4'b1100;
        #50 $finish;
    end
    initial begin
        $dumpfile("forms_sv.vcd");
        $dumpvars(0, forms_sv);
    end
endmodule
