`timescale 1ns / 1ps
// Reset bridge: asserts at once with the external reset, releases two edges of
// clk after it, so every flop of a domain leaves reset on the same edge.
module sample_rst_sync (
    input  wire clk,
    input  wire rst_in_n,
    output wire rst_out_n
);
    reg [1:0] stage_q;

    always @(posedge clk or negedge rst_in_n) begin
        if (!rst_in_n)
            stage_q <= 2'b00;
        else
            stage_q <= {stage_q[0], 1'b1};
    end

    assign rst_out_n = stage_q[1];
endmodule
