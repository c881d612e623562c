@ Erases and programs one 512-byte row of supervisory flash through the system ROM.
@   r0 parameter block, r1 flash address of the row, r2 its data in RAM

        .include "srom.inc"

        sub     sp, #16
        request WRITE_ROW, 1
        movs    r5, #0
        str     r5, [sp, #4]
        str     r1, [sp, #8]
        str     r2, [sp, #12]
        call_rom
        return  16
        finish  102
