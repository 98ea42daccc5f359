create_clock -name x -period 10 [get_ports {c

