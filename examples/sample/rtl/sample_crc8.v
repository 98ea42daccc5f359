`timescale 1ns / 1ps
// Running CRC-8 (polynomial x^8 + x^2 + x + 1, initial value 0xFF) over the
// bytes presented with en high, one byte per clock, most significant bit first.
module sample_crc8 (
    input  wire       clk,
    input  wire       rst_n,
    input  wire       en,
    input  wire [7:0] data,
    output wire [7:0] crc
);
    reg [7:0] crc_q;
    reg [7:0] next;
    integer i;

    always @(*) begin
        next = crc_q ^ data;
        for (i = 0; i < 8; i = i + 1)
            next = next[7] ? {next[6:0], 1'b0} ^ 8'h07 : {next[6:0], 1'b0};
    end

    always @(posedge clk or negedge rst_n) begin
        if (!rst_n)
            crc_q <= 8'hFF;
        else if (en)
            crc_q <= next;
    end

    assign crc = crc_q;
endmodule
