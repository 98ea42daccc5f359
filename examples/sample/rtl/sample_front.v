`timescale 1ns / 1ps
// Domain A front end. Queues the bytes offered on din (while the queue is not
// full) and folds each accepted byte into the running CRC. When no transfer is
// open it moves the oldest queued byte into the hold register, which domain B
// reads, and flips req_tgl. The transfer stays open until the acknowledge
// toggle from domain B, synchronised into clk_a, equals req_tgl again.
module sample_front (
    input  wire       clk,
    input  wire       rst_n,
    input  wire [7:0] din,
    input  wire       din_valid,
    input  wire       ack_tgl_async,
    output wire       req_tgl,
    output wire [7:0] hold_data,
    output wire       busy,
    output wire [7:0] crc
);
    reg        req_q;
    reg  [7:0] hold_q;
    wire       ack_s;
    wire       open_xfer;
    wire       take;
    wire       send;
    wire [7:0] head;
    wire       empty;
    wire       full;

    sample_sync2 #(.W(1)) u_ack_sync (
        .clk(clk), .rst_n(rst_n), .d_async(ack_tgl_async), .q_sync(ack_s)
    );

    assign open_xfer = req_q ^ ack_s;
    assign take      = din_valid & ~full;
    assign send      = ~open_xfer & ~empty;
    assign busy      = full;

    sample_fifo4 u_fifo (
        .clk(clk), .rst_n(rst_n), .push(take), .push_data(din), .pop(send),
        .head(head), .empty(empty), .full(full)
    );

    always @(posedge clk or negedge rst_n) begin
        if (!rst_n) begin
            req_q  <= 1'b0;
            hold_q <= 8'h00;
        end else if (send) begin
            req_q  <= ~req_q;
            hold_q <= head;
        end
    end

    sample_crc8 u_crc (
        .clk(clk), .rst_n(rst_n), .en(take), .data(din), .crc(crc)
    );

    assign req_tgl   = req_q;
    assign hold_data = hold_q;
endmodule
