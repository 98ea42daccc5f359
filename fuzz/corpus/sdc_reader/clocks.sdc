# Clocks of clocks_top: domain A at 100 MHz, domain B at 50 MHz high for a quarter period.
set_units -time ns
create_clock -name clk_a -period 10.000 [get_ports {clk_a}]
create_clock -name clk_b -period 20 -waveform {0 5} \
    [get_ports clk_b]
set_input_delay -clock clk_a 2.0 [get_ports {din[*]}]
set_false_path -from [get_clocks clk_a] -to [get_clocks clk_b]
