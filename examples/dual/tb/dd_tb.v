// Testbench of dd_top: clock a at 100 MHz, clock b at about 71 MHz, writes of every word, reads
// in the other domain, the bidirectional pin driven from here while the design does not drive
// it. The dump file is named by +vcd=<file>.
`timescale 1ns / 1ps
module dd_tb;
    reg        clk_a = 1'b0;
    reg        clk_b = 1'b0;
    reg        rst_n = 1'b0;
    reg        we = 1'b0;
    reg  [2:0] waddr = 3'd0;
    reg  [2:0] raddr = 3'd0;
    reg  [7:0] din = 8'd0;
    reg        tb_drive = 1'b0;
    reg        tb_value = 1'b0;
    wire [3:0] dout;
    wire [3:0] par;
    wire       par_all;
    wire       we_seen;
    wire       err;
    wire       sio;
    reg  [1023:0] vcd;
    integer    i;

    assign sio = tb_drive ? tb_value : 1'bz;

    dd_top uut (.clk_a(clk_a), .clk_b(clk_b), .rst_n(rst_n), .we(we), .waddr(waddr),
                .raddr(raddr), .din(din), .dout(dout), .par(par), .par_all(par_all),
                .we_seen(we_seen), .err(err), .sio(sio));

    always #5 clk_a = ~clk_a;
    always #7 clk_b = ~clk_b;

    initial begin
        if (!$value$plusargs("vcd=%s", vcd))
            vcd = "dd.vcd";
        $dumpfile(vcd);
        $dumpvars(0, dd_tb);
        #23 rst_n = 1'b1;
        for (i = 0; i < 24; i = i + 1) begin
            @(negedge clk_a);
            we = 1'b1;
            waddr = i[2:0];
            din = (i * 37 + 11) & 8'hff;
        end
        @(negedge clk_a) we = 1'b0;
        for (i = 0; i < 24; i = i + 1) begin
            @(negedge clk_b);
            raddr = (i * 5) & 3'h7;
            tb_drive = ~raddr[2];
            tb_value = i[0];
            din = din + 8'd3;
        end
        #40 $finish;
    end
endmodule
