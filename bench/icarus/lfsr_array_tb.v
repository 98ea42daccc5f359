// Testbench of the LFSR array: a 100 MHz clock, reset released after 12 ns, then +cycles=N
// clock cycles (1,000 without it) dumped into the file +vcd=PATH names (lfsr_array.vcd without
// it): every signal of the design instance.
`timescale 1ns / 1ps
module lfsr_array_tb;
    reg clk = 1'b0;
    reg rst_n = 1'b0;
    wire [31:0] sig;
    integer cycles;
    reg [1023:0] vcd;

    lfsr_array dut (.clk(clk), .rst_n(rst_n), .sig(sig));

    always #5 clk = ~clk;

    initial begin
        if (!$value$plusargs("cycles=%d", cycles))
            cycles = 1000;
        if (!$value$plusargs("vcd=%s", vcd))
            vcd = "lfsr_array.vcd";
        $dumpfile(vcd);
        $dumpvars(0, lfsr_array_tb.dut);
        #12 rst_n = 1'b1;
        repeat (cycles) @(posedge clk);
        #1 $finish;
    end
endmodule
