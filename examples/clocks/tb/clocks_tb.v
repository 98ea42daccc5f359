// Testbench of clocks_top: clk_a at 100 MHz, clk_b at 50 MHz, din counting up every 10 ns,
// one strobe pulse. +vcd=<file> names the VCD file (default clocks.vcd); +part dumps only
// clk_a, din and a_q of the design instance instead of all of it.
`timescale 1ns / 1ns

module clocks_tb;
    reg        clk_a = 1'b0;
    reg        clk_b = 1'b0;
    reg        strobe = 1'b0;
    reg  [1:0] din = 2'b00;
    wire [1:0] dout;
    wire       mix_q;
    wire       strobe_q;

    clocks_top dut (
        .clk_a(clk_a), .clk_b(clk_b), .strobe(strobe), .din(din),
        .dout(dout), .mix_q(mix_q), .strobe_q(strobe_q)
    );

    always #5 clk_a = ~clk_a;
    always #10 clk_b = ~clk_b;

    reg [1023:0] vcd_name;
    initial begin
        if (!$value$plusargs("vcd=%s", vcd_name))
            vcd_name = "clocks.vcd";
        $dumpfile(vcd_name);
        if ($test$plusargs("part"))
            $dumpvars(0, dut.clk_a, dut.din, dut.a_q);
        else
            $dumpvars(0, dut);
        #2;
        repeat (8) begin
            din = din + 2'd1;
            #10;
        end
        strobe = 1'b1;
        #10;
        strobe = 1'b0;
        #8;
        $finish;
    end
endmodule
