`timescale 1ns / 1ps
// Top of the sample design: two clock domains joined by a toggle handshake.
// Domain A (clk_a) queues bytes from din and keeps a CRC of them; domain B
// (clk_b) sends each byte over the bidirectional pin sio and presents the
// peer's answer on dout. sio is driven only while the link's output enable is
// high and is high impedance otherwise.
module sample_top (
    input  wire       clk_a,
    input  wire       clk_b,
    input  wire       rst_n,
    input  wire [7:0] din,
    input  wire       din_valid,
    output wire       busy,
    output wire [7:0] crc,
    output wire [7:0] dout,
    output wire       dout_valid,
    output wire       link_err,
    inout  wire       sio
);
    wire       rst_a_n;
    wire       rst_b_n;
    wire       req_tgl;
    wire       ack_tgl;
    wire [7:0] hold_data;
    wire       sio_out;
    wire       sio_oe;

    sample_rst_sync u_rst_a (.clk(clk_a), .rst_in_n(rst_n), .rst_out_n(rst_a_n));
    sample_rst_sync u_rst_b (.clk(clk_b), .rst_in_n(rst_n), .rst_out_n(rst_b_n));

    sample_front u_front (
        .clk(clk_a), .rst_n(rst_a_n), .din(din), .din_valid(din_valid),
        .ack_tgl_async(ack_tgl), .req_tgl(req_tgl), .hold_data(hold_data),
        .busy(busy), .crc(crc)
    );

    sample_back u_back (
        .clk(clk_b), .rst_n(rst_b_n), .req_tgl_async(req_tgl),
        .hold_data_async(hold_data), .pin_in(sio), .pin_out(sio_out),
        .pin_oe(sio_oe), .ack_tgl(ack_tgl), .dout(dout),
        .dout_valid(dout_valid), .link_err(link_err)
    );

    assign sio = sio_oe ? sio_out : 1'bz;
endmodule
