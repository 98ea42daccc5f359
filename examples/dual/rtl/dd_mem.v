// 8 words of 4 bits: written in the clock domain of clk_a, read (registered) in that of clk_b.
module dd_mem (
    input  wire       clk_a,
    input  wire       clk_b,
    input  wire       we,
    input  wire [2:0] waddr,
    input  wire [3:0] wdata,
    input  wire [2:0] raddr,
    output reg  [3:0] rdata
);
    reg [3:0] mem [0:7];
    always @(posedge clk_a)
        if (we)
            mem[waddr] <= wdata;
    always @(posedge clk_b)
        rdata <= mem[raddr];
endmodule
