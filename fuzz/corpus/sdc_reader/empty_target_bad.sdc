create_clock -period 2 [get_ports []=b}]
