// Runs the image of the Blackfin CRC agent in the simulator, for scripts/agents --blackfin, and exits with 0 when the
// CRC is right: once as it is, and once changed for a big-endian target over data whose halfwords are swapped.

.macro  load register, value
        \register\().L = \value & 0xFFFF;
        \register\().H = \value >> 16;
.endm

.macro  address register, symbol
        \register\().L = \symbol;
        \register\().H = \symbol;
.endm

.macro  prepare data
        address P0, \data
        address P1, table
        P3 = 4;
        R3 = -1;
.endm

.macro  check
        load    R0, 0x9AE0DAAF          // the CRC-32 of "12345678"
        R3 = ~R3;
        CC = R3 == R0;
        IF !CC JUMP wrong;
.endm

        prepare in_order
        .incbin "crc_agent_blackfin.bin", 0, 50
        check

        prepare swapped
        .incbin "crc_agent_blackfin.bin", 0, 16
        .short  0x4E41
        .incbin "crc_agent_blackfin.bin", 18, 16
        .short  0x0000
        .incbin "crc_agent_blackfin.bin", 36, 14
        check
        HLT;
wrong:  ABORT;

        .data
in_order:
        .ascii  "12345678"
swapped:
        .ascii  "21436587"

        .align  4
table:
        .set    index, 0
.rept   256
        .set    entry, index
  .rept 8
        .set    entry, (entry >> 1) ^ (0xEDB88320 * (entry & 1))
  .endr
        .long   entry
        .set    index, index + 1
.endr
