// Testbench of sample_top. Drives random bytes into domain A, plays the peer of
// the serial link on sio (it answers each byte with its complement and spoils
// every sixteenth answer on purpose), checks what comes back on dout and dumps
// every signal of the design instance to a VCD file.
//
// Plusargs: +vcd=<file>        VCD file to write (default sample.vcd)
//           +cycles=<n>        clk_a cycles to run after reset (default 6000)
//           +win_start_ns=<t>  start dumping at t ns (default 0: from the start)
//           +win_end_ns=<t>    stop dumping ($dumpoff) at t ns (default: never)
`timescale 1ns / 1ps

module sample_tb;
    reg        clk_a = 1'b0;
    reg        clk_b = 1'b0;
    reg        rst_n = 1'b1;
    reg  [7:0] din = 8'h00;
    reg        din_valid = 1'b0;
    wire       busy;
    wire [7:0] crc;
    wire [7:0] dout;
    wire       dout_valid;
    wire       link_err;
    wire       sio;

    // Peer side of the bidirectional pin.
    reg        peer_oe = 1'b0;
    reg        peer_out = 1'b0;
    assign sio = peer_oe ? peer_out : 1'bz;

    sample_top dut (
        .clk_a(clk_a), .clk_b(clk_b), .rst_n(rst_n),
        .din(din), .din_valid(din_valid),
        .busy(busy), .crc(crc), .dout(dout), .dout_valid(dout_valid),
        .link_err(link_err), .sio(sio)
    );

    // clk_a: 100 MHz. clk_b: about 76.9 MHz (13 ns), started 2 ns late, so the
    // two domains drift against each other.
    always #5 clk_a = ~clk_a;
    initial begin
        #2;
        forever #6.5 clk_b = ~clk_b;
    end

    // Stimulus of domain A from a 16-bit Fibonacci LFSR (fixed seed), changed
    // just after each rising edge of clk_a. Between cycles 2500 and 3300 the
    // source sends nothing, so the design idles for a while.
    reg [15:0] lfsr = 16'hACE1;
    integer    cycle = 0;
    integer    cycles = 6000;
    always @(posedge clk_a) begin
        lfsr <= {lfsr[14:0], lfsr[15] ^ lfsr[13] ^ lfsr[12] ^ lfsr[10]};
        cycle <= cycle + 1;
        din       <= #1 lfsr[7:0];
        din_valid <= #1 rst_n && lfsr[9] && (cycle < 2500 || cycle > 3300);
    end

    // Peer of the link, acting on falling edges of clk_b: sees the start bit,
    // takes eight bits, lets the two turnaround cycles pass and drives eight
    // answer bits, then releases the pin again.
    reg        peer_busy = 1'b0;
    integer    peer_cnt = 0;
    reg  [7:0] peer_rx = 8'h00;
    reg  [7:0] peer_answer = 8'h00;
    reg  [7:0] peer_sent = 8'h00;
    integer    peer_frames = 0;
    always @(negedge clk_b) begin
        if (!peer_busy) begin
            if (sio === 1'b0) begin
                peer_busy <= 1'b1;
                peer_cnt  <= 0;
            end
        end else begin
            peer_cnt <= peer_cnt + 1;
            if (peer_cnt < 8)
                peer_rx <= {peer_rx[6:0], sio};
            if (peer_cnt == 9) begin
                peer_sent   <= peer_rx;
                peer_answer <= (peer_frames % 16 == 15) ? ~peer_rx ^ 8'h01 : ~peer_rx;
                peer_frames <= peer_frames + 1;
            end
            if (peer_cnt >= 10 && peer_cnt < 18) begin
                peer_oe  <= 1'b1;
                peer_out <= peer_answer[17 - peer_cnt];
            end
            if (peer_cnt == 18) begin
                peer_oe   <= 1'b0;
                peer_busy <= 1'b0;
            end
        end
    end

    // Checks on domain B's output.
    integer received = 0;
    integer errors_seen = 0;
    integer failures = 0;
    always @(posedge clk_b) begin
        if (dout_valid) begin
            received = received + 1;
            if (link_err)
                errors_seen = errors_seen + 1;
            if (dout !== peer_answer || link_err !== (peer_answer !== ~peer_sent)) begin
                failures = failures + 1;
                $display("FAIL at %0t: dout %h expected %h, link_err %b", $time, dout,
                         peer_answer, link_err);
            end
        end
    end

    integer accepted = 0;
    always @(posedge clk_a)
        if (din_valid && !busy && rst_n)
            accepted = accepted + 1;

    reg [8*256-1:0] vcd_file;
    integer         win_start_ns = 0;
    integer         win_end_ns = 0;
    initial begin
        if (!$value$plusargs("vcd=%s", vcd_file))
            vcd_file = "sample.vcd";
        if ($value$plusargs("cycles=%d", cycles)) begin end
        if ($value$plusargs("win_start_ns=%d", win_start_ns)) begin end
        if ($value$plusargs("win_end_ns=%d", win_end_ns)) begin end
        $dumpfile(vcd_file);
        if (win_start_ns > 0)
            #(win_start_ns);
        $dumpvars(0, sample_tb.dut);
        if (win_end_ns > win_start_ns) begin
            #(win_end_ns - win_start_ns);
            $dumpoff;
        end
    end

    // Reset: the flops hold unknown values for the first 3 ns.
    initial begin
        #3 rst_n = 1'b0;
        #50 rst_n = 1'b1;
        wait (cycle == cycles + 5);
        #20;
        $display("sample_tb: accepted %0d, received %0d, answers flagged bad %0d, failures %0d",
                 accepted, received, errors_seen, failures);
        $finish;
    end
endmodule
