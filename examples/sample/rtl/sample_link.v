`timescale 1ns / 1ps
// Half-duplex serial link on one bidirectional pin, clocked by clk. A transfer
// drives a start bit (0) and the eight bits of tx_data, most significant first,
// releases the pin for two turnaround cycles and then samples eight answer bits
// from the pin. The peer is expected to answer with the complement of the byte;
// rx_bad tells when it did not.
module sample_link (
    input  wire       clk,
    input  wire       rst_n,
    input  wire       start,
    input  wire [7:0] tx_data,
    input  wire       pin_in,
    output wire       pin_out,
    output wire       pin_oe,
    output wire       done,
    output wire [7:0] rx_data,
    output wire       rx_bad
);
    localparam IDLE = 3'd0, SBIT = 3'd1, SEND = 3'd2, TURN = 3'd3, RECV = 3'd4, FIN = 3'd5;

    reg [2:0] state_q;
    reg [7:0] tx_q;
    reg [7:0] rx_q;
    reg [7:0] sent_q;
    reg       out_q;
    reg       oe_q;
    reg       done_q;
    reg       bad_q;
    wire [3:0] bits;
    wire      last = (state_q == TURN) ? (bits == 4'd1) : (bits == 4'd7);

    sample_counter #(.W(4)) u_bitcnt (
        .clk(clk), .rst_n(rst_n),
        .clear(state_q == IDLE || state_q == SBIT || last),
        .en(state_q == SEND || state_q == TURN || state_q == RECV),
        .count(bits)
    );

    always @(posedge clk or negedge rst_n) begin
        if (!rst_n) begin
            state_q <= IDLE;
            tx_q    <= 8'h00;
            rx_q    <= 8'h00;
            sent_q  <= 8'h00;
            out_q   <= 1'b1;
            oe_q    <= 1'b0;
            done_q  <= 1'b0;
            bad_q   <= 1'b0;
        end else begin
            done_q <= 1'b0;
            case (state_q)
                IDLE: if (start) begin
                    tx_q    <= tx_data;
                    sent_q  <= tx_data;
                    out_q   <= 1'b0;
                    oe_q    <= 1'b1;
                    state_q <= SBIT;
                end
                SBIT: begin
                    out_q   <= tx_q[7];
                    tx_q    <= {tx_q[6:0], 1'b0};
                    state_q <= SEND;
                end
                SEND: if (last) begin
                    oe_q    <= 1'b0;
                    out_q   <= 1'b1;
                    state_q <= TURN;
                end else begin
                    out_q   <= tx_q[7];
                    tx_q    <= {tx_q[6:0], 1'b0};
                end
                TURN: if (last)
                    state_q <= RECV;
                RECV: begin
                    rx_q <= {rx_q[6:0], pin_in};
                    if (last)
                        state_q <= FIN;
                end
                FIN: begin
                    done_q  <= 1'b1;
                    bad_q   <= (rx_q != ~sent_q);
                    state_q <= IDLE;
                end
                default: state_q <= IDLE;
            endcase
        end
    end

    assign pin_out = out_q;
    assign pin_oe  = oe_q;
    assign done    = done_q;
    assign rx_data = rx_q;
    assign rx_bad  = bad_q;
endmodule
