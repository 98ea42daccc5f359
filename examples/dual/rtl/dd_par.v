// Parity of each pair of input bits, one register per pair in a named generate loop, and a
// running xor of all pairs in an unnamed generate block.
module dd_par (
    input  wire       clk,
    input  wire [7:0] din,
    output wire [3:0] par,
    output wire       all
);
    genvar i;
    generate
        for (i = 0; i < 4; i = i + 1) begin : g_par
            reg p_q;
            always @(posedge clk)
                p_q <= din[2 * i] ^ din[2 * i + 1];
            assign par[i] = p_q;
        end
    endgenerate
    generate
        if (1) begin
            reg all_q;
            always @(posedge clk)
                all_q <= ^par;
            assign all = all_q;
        end
    endgenerate
endmodule
