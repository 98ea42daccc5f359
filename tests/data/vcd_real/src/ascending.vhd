-- A VHDL design whose vectors run "to": cnt(0) is the leftmost bit of every value.
library ieee;
use ieee.std_logic_1164.all;

entity ascending is
end entity;

architecture sim of ascending is
    signal cnt : std_logic_vector(0 to 7) := "10000000"; -- then "00000001" from 40 ns
    signal flag : std_logic := '0';                      -- then '1' from 25 ns
    signal level : real := 1.0e-5;                       -- then 2.5 from 30 ns
begin
    process
    begin
        wait for 25 ns;
        flag <= '1';
        wait for 5 ns;
        level <= 2.5;
        wait for 10 ns;
        cnt <= "00000001";
        wait for 60 ns;
        wait;
    end process;
end architecture;
