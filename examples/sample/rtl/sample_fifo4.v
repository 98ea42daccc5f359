`timescale 1ns / 1ps
// Four-entry first-in first-out buffer of bytes, one clock. A push while full
// and a pop while empty are ignored; push and pop may happen on the same edge.
module sample_fifo4 (
    input  wire       clk,
    input  wire       rst_n,
    input  wire       push,
    input  wire [7:0] push_data,
    input  wire       pop,
    output wire [7:0] head,
    output wire       empty,
    output wire       full
);
    reg [7:0] mem_q [0:3];
    reg [1:0] wr_q;
    reg [1:0] rd_q;
    reg [2:0] level_q;
    wire      do_push = push & ~full;
    wire      do_pop  = pop & ~empty;
    integer   i;

    always @(posedge clk or negedge rst_n) begin
        if (!rst_n) begin
            for (i = 0; i < 4; i = i + 1)
                mem_q[i] <= 8'h00;
            wr_q    <= 2'd0;
            rd_q    <= 2'd0;
            level_q <= 3'd0;
        end else begin
            if (do_push) begin
                mem_q[wr_q] <= push_data;
                wr_q        <= wr_q + 2'd1;
            end
            if (do_pop)
                rd_q <= rd_q + 2'd1;
            level_q <= level_q + {2'b00, do_push} - {2'b00, do_pop};
        end
    end

    assign head  = mem_q[rd_q];
    assign empty = (level_q == 3'd0);
    assign full  = (level_q == 3'd4);
endmodule
