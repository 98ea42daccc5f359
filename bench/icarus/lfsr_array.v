// A bench design for the VCD road: banks of shift-register LFSRs, counters and a row of
// single-bit flip-flops, in a small hierarchy. Every flip-flop reaches the output, so synthesis
// keeps them all; the LFSR bits toggle about every other cycle, which makes a dense dump.

`timescale 1ns / 1ps

// A Fibonacci LFSR of W bits: shifts left, the new bit 0 is the parity of the tapped bits.
module bench_lfsr #(parameter W = 32, parameter [W-1:0] TAPS = 32'h80200003,
                    parameter [W-1:0] SEED = 1) (
    input clk,
    input rst_n,
    output reg [W-1:0] q
);
    always @(posedge clk or negedge rst_n)
        if (!rst_n)
            q <= SEED;
        else
            q <= {q[W-2:0], ^(q & TAPS)};
endmodule

// A W-bit counter that counts while en is high.
module bench_counter #(parameter W = 16) (
    input clk,
    input rst_n,
    input en,
    output reg [W-1:0] q
);
    always @(posedge clk or negedge rst_n)
        if (!rst_n)
            q <= {W{1'b0}};
        else if (en)
            q <= q + 1'b1;
endmodule

// A row of single-bit flip-flops, each taking the exclusive or of two input bits.
module bench_row #(parameter W = 32) (
    input clk,
    input rst_n,
    input [W-1:0] a,
    input [W-1:0] b,
    output [W-1:0] q
);
    genvar i;
    generate
        for (i = 0; i < W; i = i + 1) begin : bit
            reg r;
            always @(posedge clk or negedge rst_n)
                if (!rst_n)
                    r <= 1'b0;
                else
                    r <= a[i] ^ b[(i + 7) % W];
            assign q[i] = r;
        end
    endgenerate
endmodule

// One bank: four LFSRs of different seeds and taps, a counter enabled by one LFSR bit, and a row
// of flip-flops over two of the LFSRs. The output folds them all.
module bench_bank #(parameter [31:0] SEED = 32'h1) (
    input clk,
    input rst_n,
    output [31:0] q
);
    wire [31:0] l0, l1, l2, l3, r;
    wire [15:0] c;
    bench_lfsr #(.TAPS(32'h80200003), .SEED(SEED)) u_lfsr0 (.clk(clk), .rst_n(rst_n), .q(l0));
    bench_lfsr #(.TAPS(32'h80000057), .SEED(SEED ^ 32'h5a5a5a5a)) u_lfsr1 (.clk(clk),
        .rst_n(rst_n), .q(l1));
    bench_lfsr #(.TAPS(32'h800000c5), .SEED(SEED ^ 32'h0f0f0f0f)) u_lfsr2 (.clk(clk),
        .rst_n(rst_n), .q(l2));
    bench_lfsr #(.TAPS(32'ha3000000), .SEED(SEED ^ 32'h33cc33cc)) u_lfsr3 (.clk(clk),
        .rst_n(rst_n), .q(l3));
    bench_counter #(.W(16)) u_count (.clk(clk), .rst_n(rst_n), .en(l3[0]), .q(c));
    bench_row #(.W(32)) u_row (.clk(clk), .rst_n(rst_n), .a(l0), .b(l1), .q(r));
    assign q = l0 ^ l1 ^ l2 ^ l3 ^ r ^ {c, c};
endmodule

// The top: BANKS banks, their outputs folded into one word.
module lfsr_array #(parameter BANKS = 16) (
    input clk,
    input rst_n,
    output [31:0] sig
);
    // fold[k] is the exclusive or of the outputs of banks 0 to k - 1.
    wire [31:0] fold [0:BANKS];
    assign fold[0] = 32'h0;
    genvar k;
    generate
        for (k = 0; k < BANKS; k = k + 1) begin : bank
            wire [31:0] q;
            bench_bank #(.SEED(32'h1 + k * 32'h9e3779b9)) u_bank (.clk(clk), .rst_n(rst_n),
                .q(q));
            assign fold[k + 1] = fold[k] ^ q;
        end
    endgenerate
    assign sig = fold[BANKS];
endmodule
