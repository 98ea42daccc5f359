// A clocked 8-bit counter from 0 and a flag set at its third clock, for Yosys's own simulator.
module counter(input clk, output reg [7:0] q = 8'd0, output reg flag = 1'b0);
    always @(posedge clk) begin
        q <= q + 8'd1;
        if (q == 8'd2)
            flag <= 1'b1;
    end
endmodule
