// Two clock domains and the cases a clock-domain analysis has to tell apart:
//   a_q    registers of domain A (clk_a), fed from the input bus din;
//   b_q    registers of domain B (clk_b), fed from domain A (a clock-domain crossing);
//   mix_r  a register of domain B fed by the gate mix_d, which combines a signal of domain A with one
//          of domain B, so the gate sits in both domains;
//   s_r    a register clocked by the data input strobe, which no clock reaches.
`timescale 1ns / 1ns

module clocks_top (
    input  wire       clk_a,
    input  wire       clk_b,
    input  wire       strobe,
    input  wire [1:0] din,
    output wire [1:0] dout,
    output wire       mix_q,
    output wire       strobe_q
);
    reg [1:0] a_q;
    reg [1:0] b_q;
    reg       mix_r;
    reg       s_r;
    wire      mix_d = a_q[0] ^ b_q[1];

    always @(posedge clk_a) a_q <= din;
    always @(posedge clk_b) begin
        b_q   <= a_q;
        mix_r <= mix_d;
    end
    always @(posedge strobe) s_r <= din[0];

    assign dout     = b_q;
    assign mix_q    = mix_r;
    assign strobe_q = s_r;
endmodule
