`timescale 1ns / 1ps
// Domain B back end. Synchronises the request toggle from domain A, copies the
// held byte (stable while the request is open), runs one link transfer with it
// and, when the transfer is done, presents the answer on dout for one cycle and
// returns the acknowledge toggle to domain A.
module sample_back (
    input  wire       clk,
    input  wire       rst_n,
    input  wire       req_tgl_async,
    input  wire [7:0] hold_data_async,
    input  wire       pin_in,
    output wire       pin_out,
    output wire       pin_oe,
    output wire       ack_tgl,
    output wire [7:0] dout,
    output wire       dout_valid,
    output wire       link_err
);
    wire      req_s;
    reg       seen_q;
    reg       ack_q;
    reg       busy_q;
    reg [7:0] dout_q;
    reg       valid_q;
    wire      done;
    wire [7:0] rx_data;
    wire      start = (req_s ^ seen_q) & ~busy_q;

    sample_sync2 #(.W(1)) u_req_sync (
        .clk(clk), .rst_n(rst_n), .d_async(req_tgl_async), .q_sync(req_s)
    );

    sample_link u_link (
        .clk(clk), .rst_n(rst_n), .start(start), .tx_data(hold_data_async),
        .pin_in(pin_in), .pin_out(pin_out), .pin_oe(pin_oe),
        .done(done), .rx_data(rx_data), .rx_bad(link_err)
    );

    always @(posedge clk or negedge rst_n) begin
        if (!rst_n) begin
            seen_q  <= 1'b0;
            ack_q   <= 1'b0;
            busy_q  <= 1'b0;
            dout_q  <= 8'h00;
            valid_q <= 1'b0;
        end else begin
            valid_q <= 1'b0;
            if (start) begin
                seen_q <= req_s;
                busy_q <= 1'b1;
            end
            if (done) begin
                busy_q  <= 1'b0;
                ack_q   <= seen_q;
                dout_q  <= rx_data;
                valid_q <= 1'b1;
            end
        end
    end

    assign ack_tgl    = ack_q;
    assign dout       = dout_q;
    assign dout_valid = valid_q;
endmodule
