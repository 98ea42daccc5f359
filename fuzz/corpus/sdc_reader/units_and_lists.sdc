set_units -time ps
create_clock -period 2500 -waveform {0 1250} [get_ports {a b}] [get_nets u1/q]; derive_pll_clocks
# comment \
continued
create_clock -name c \
 -period 7.5 -add [get_nets {u2|q}]
