// A small design of two clock domains: a memory written from domain a and read in domain b, a
// synchronised write strobe, parity registers in a generate loop, a bidirectional pin and a
// register with an escaped name.
module dd_top (
    input  wire       clk_a,
    input  wire       clk_b,
    input  wire       rst_n,
    input  wire       we,
    input  wire [2:0] waddr,
    input  wire [2:0] raddr,
    input  wire [7:0] din,
    output wire [3:0] dout,
    output wire [3:0] par,
    output wire       par_all,
    output wire       we_seen,
    output wire       err,
    inout  wire       sio
);
    wire [3:0] rdata;
    wire       seen;
    reg  \err$flag ;

    dd_mem u_mem (.clk_a(clk_a), .clk_b(clk_b), .we(we), .waddr(waddr), .wdata(din[3:0] ^ din[7:4]),
                  .raddr(raddr), .rdata(rdata));
    dd_sync2 u_we_sync (.clk(clk_b), .rst_n(rst_n), .d(we), .q(we_seen));
    dd_par u_par (.clk(clk_a), .din(din), .par(par), .all(par_all));
    dd_io u_io (.clk(clk_b), .rst_n(rst_n), .oe(raddr[2]), .out(rdata[0]), .pin(sio), .seen(seen));

    // Set when the pin read back differs from the parity of the read word.
    always @(posedge clk_b or negedge rst_n)
        if (!rst_n)
            \err$flag <= 1'b0;
        else
            \err$flag <= seen ^ (^rdata);

    assign dout = rdata;
    assign err = \err$flag ;
endmodule
