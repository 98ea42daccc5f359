`timescale 1ns / 1ps
// Two-flop synchroniser: brings a level that changes in another clock domain
// into the domain of clk. The first stage may go metastable; only the second
// stage is used by the logic behind it.
module sample_sync2 #(
    parameter W = 1
) (
    input  wire         clk,
    input  wire         rst_n,
    input  wire [W-1:0] d_async,
    output wire [W-1:0] q_sync
);
    reg [W-1:0] meta_q;
    reg [W-1:0] sync_q;

    always @(posedge clk or negedge rst_n) begin
        if (!rst_n) begin
            meta_q <= {W{1'b0}};
            sync_q <= {W{1'b0}};
        end else begin
            meta_q <= d_async;
            sync_q <= meta_q;
        end
    end

    assign q_sync = sync_q;
endmodule
