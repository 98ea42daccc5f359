// The bidirectional pin: driven with the low bit of the last word read while oe is set, read
// back into the clock domain of clk otherwise.
module dd_io (
    input  wire clk,
    input  wire rst_n,
    input  wire oe,
    input  wire out,
    inout  wire pin,
    output reg  seen
);
    assign pin = oe ? out : 1'bz;
    always @(posedge clk or negedge rst_n)
        if (!rst_n)
            seen <= 1'b0;
        else if (!oe)
            seen <= pin;
endmodule
