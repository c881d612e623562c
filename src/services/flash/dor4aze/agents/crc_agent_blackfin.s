// CRC-32 by halfwords, for Blackfin.
//   P1 table, P0 address, P3 number of halfwords, R3 CRC register (in and out)
// For a big-endian target the driver exchanges halfwords 8 and 17.

// Takes the low byte of R1 into the CRC.
.macro  step
        R1 = R1 ^ R3;
        R1 = R1.B (Z);
        P2 = R1;
        P2 = P1 + (P2 << 2);
        R1 = [P2];
        R3 >>= 8;
        R3 = R3 ^ R1;
.endm

.rept   4                               // up to 52 bytes
        NOP;
.endr
        LOOP halfwords LC0 = P3;
        LOOP_BEGIN halfwords;
        R0 = W[P0++] (Z);
        R1 = R0;
        NOP;                            // halfword 8
        step
        R1 = R0;
        R1 >>= 8;                       // halfword 17
        step
        LOOP_END halfwords;
done:   JUMP.S done;
