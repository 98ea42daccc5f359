`timescale 1ns / 1ps
// Up counter with synchronous clear and count enable.
module sample_counter #(
    parameter W = 4
) (
    input  wire         clk,
    input  wire         rst_n,
    input  wire         clear,
    input  wire         en,
    output wire [W-1:0] count
);
    reg [W-1:0] count_q;

    always @(posedge clk or negedge rst_n) begin
        if (!rst_n)
            count_q <= {W{1'b0}};
        else if (clear)
            count_q <= {W{1'b0}};
        else if (en)
            count_q <= count_q + 1'b1;
    end

    assign count = count_q;
endmodule
