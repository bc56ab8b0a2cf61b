# The design checks as a designer might script them instead: for each crystal
# of the input, one a line, at 0 wait states, the chip's timings in double
# precision, each check "available >= required" of the SRAM of examples/
# behind a latch of 10 ns, a decoder of 8 ns and a buffer of 5 ns, printed as
# the design CSV has them (every time with printf "%.17g", which reads back).
BEGIN {
    latch = 10; decoder = 8; buffer = 5
    ORS = "\r\n"
    print "xtal_mhz,wait_states,check,available_ns,required_ns,margin_ns,result,mended_by_wait_states"
}
function check(name, available, required, mended) {
    margin = available - required
    printf "%s,0,%s,%.17g,%.17g,%.17g,%s,%s\r\n", xtal, name, available, required, margin,
           (margin >= 0 ? "pass" : "fail"), mended
}
{
    xtal = $1 + 0
    t = 1000 / $1
    tavdv = 3 * t - 55; trldv = t - 22; trhdz = t; twlwh = t - 20; tqvwh = t - 23
    twhqx = t - 25; tavll = t - 15; tllwl = t - 10; twhlh = t - 10
    check("address access", tavdv - latch - buffer, 70, "yes")
    check("chip-enable access", tavdv - latch - decoder - buffer, 70, "yes")
    check("output enable", trldv - buffer, 35, "yes")
    check("output float", trhdz, 25, "no")
    check("write pulse", twlwh, 50, "yes")
    check("data setup", tqvwh - buffer, 30, "yes")
    check("data hold", twhqx, 0, "no")
    check("address to end of write", tavll + tllwl + twlwh - latch, 60, "yes")
    check("address setup", tavll + tllwl - latch, 0, "no")
    check("chip select to end of write", tavll + tllwl + twlwh - latch - decoder, 60, "yes")
    check("write recovery", twhlh, 0, "no")
}
