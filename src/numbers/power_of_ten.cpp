/*
 * Moves a number up or down by a power of ten with one table lookup and one rounded operation, in
 * Single or in Wide arithmetic. The sign of n picks the operation: a positive n multiplies by its
 * row, a negative one divides by row −n, and zero returns the value untouched. Dividends for the
 * rows from 10^39 on first pass through scaled_down_dividend, which takes the same 2^128 out of
 * them that the row lacks, so the two cancel in the quotient. Overflow and underflow are left to
 * multiply and divide.
 */
#include "numbers/power_of_ten.h"

namespace acbus {

// Row k: U(k) = 10^k rounded to nearest 56 bits, T(k) = 10^k rounded to nearest
// 24 bits, each as {sign, significand, E} with 10^k ≈ significand × 2^(E − bits);
// from k = 39 on, E is lowered by 128.
const PowerOfTenTable POWER_OF_TEN_TABLE = {{
    {{false, 0x80000000000000u, 1}, {false, 0x800000u, 1}},      // 10^0
    {{false, 0xA0000000000000u, 4}, {false, 0xA00000u, 4}},      // 10^1
    {{false, 0xC8000000000000u, 7}, {false, 0xC80000u, 7}},      // 10^2
    {{false, 0xFA000000000000u, 10}, {false, 0xFA0000u, 10}},    // 10^3
    {{false, 0x9C400000000000u, 14}, {false, 0x9C4000u, 14}},    // 10^4
    {{false, 0xC3500000000000u, 17}, {false, 0xC35000u, 17}},    // 10^5
    {{false, 0xF4240000000000u, 20}, {false, 0xF42400u, 20}},    // 10^6
    {{false, 0x98968000000000u, 24}, {false, 0x989680u, 24}},    // 10^7
    {{false, 0xBEBC2000000000u, 27}, {false, 0xBEBC20u, 27}},    // 10^8
    {{false, 0xEE6B2800000000u, 30}, {false, 0xEE6B28u, 30}},    // 10^9
    {{false, 0x9502F900000000u, 34}, {false, 0x9502F9u, 34}},    // 10^10
    {{false, 0xBA43B740000000u, 37}, {false, 0xBA43B7u, 37}},    // 10^11
    {{false, 0xE8D4A510000000u, 40}, {false, 0xE8D4A5u, 40}},    // 10^12
    {{false, 0x9184E72A000000u, 44}, {false, 0x9184E7u, 44}},    // 10^13
    {{false, 0xB5E620F4800000u, 47}, {false, 0xB5E621u, 47}},    // 10^14
    {{false, 0xE35FA931A00000u, 50}, {false, 0xE35FA9u, 50}},    // 10^15
    {{false, 0x8E1BC9BF040000u, 54}, {false, 0x8E1BCAu, 54}},    // 10^16
    {{false, 0xB1A2BC2EC50000u, 57}, {false, 0xB1A2BCu, 57}},    // 10^17
    {{false, 0xDE0B6B3A764000u, 60}, {false, 0xDE0B6Bu, 60}},    // 10^18
    {{false, 0x8AC7230489E800u, 64}, {false, 0x8AC723u, 64}},    // 10^19
    {{false, 0xAD78EBC5AC6200u, 67}, {false, 0xAD78ECu, 67}},    // 10^20
    {{false, 0xD8D726B7177A80u, 70}, {false, 0xD8D727u, 70}},    // 10^21
    {{false, 0x878678326EAC90u, 74}, {false, 0x878678u, 74}},    // 10^22
    {{false, 0xA968163F0A57B4u, 77}, {false, 0xA96816u, 77}},    // 10^23
    {{false, 0xD3C21BCECCEDA1u, 80}, {false, 0xD3C21Cu, 80}},    // 10^24
    {{false, 0x84595161401485u, 84}, {false, 0x845951u, 84}},    // 10^25
    {{false, 0xA56FA5B99019A6u, 87}, {false, 0xA56FA6u, 87}},    // 10^26
    {{false, 0xCECB8F27F4200Fu, 90}, {false, 0xCECB8Fu, 90}},    // 10^27
    {{false, 0x813F3978F8940Au, 94}, {false, 0x813F39u, 94}},    // 10^28
    {{false, 0xA18F07D736B90Cu, 97}, {false, 0xA18F08u, 97}},    // 10^29
    {{false, 0xC9F2C9CD04674Fu, 100}, {false, 0xC9F2CAu, 100}},  // 10^30
    {{false, 0xFC6F7C40458123u, 103}, {false, 0xFC6F7Cu, 103}},  // 10^31
    {{false, 0x9DC5ADA82B70B6u, 107}, {false, 0x9DC5AEu, 107}},  // 10^32
    {{false, 0xC5371912364CE3u, 110}, {false, 0xC53719u, 110}},  // 10^33
    {{false, 0xF684DF56C3E01Cu, 113}, {false, 0xF684DFu, 113}},  // 10^34
    {{false, 0x9A130B963A6C11u, 117}, {false, 0x9A130Cu, 117}},  // 10^35
    {{false, 0xC097CE7BC90716u, 120}, {false, 0xC097CEu, 120}},  // 10^36
    {{false, 0xF0BDC21ABB48DBu, 123}, {false, 0xF0BDC2u, 123}},  // 10^37
    {{false, 0x96769950B50D89u, 127}, {false, 0x967699u, 127}},  // 10^38
    {{false, 0xBC143FA4E250EBu, 2}, {false, 0xBC1440u, 2}},      // 10^39
    {{false, 0xEB194F8E1AE526u, 5}, {false, 0xEB1950u, 5}},      // 10^40
    {{false, 0x92EFD1B8D0CF38u, 9}, {false, 0x92EFD2u, 9}},      // 10^41
    {{false, 0xB7ABC627050306u, 12}, {false, 0xB7ABC6u, 12}},    // 10^42
    {{false, 0xE596B7B0C643C7u, 15}, {false, 0xE596B8u, 15}},    // 10^43
    {{false, 0x8F7E32CE7BEA5Cu, 19}, {false, 0x8F7E33u, 19}},    // 10^44
    {{false, 0xB35DBF821AE4F4u, 22}, {false, 0xB35DC0u, 22}},    // 10^45
    {{false, 0xE0352F62A19E30u, 25}, {false, 0xE0352Fu, 25}},    // 10^46
    {{false, 0x8C213D9DA502DEu, 29}, {false, 0x8C213Eu, 29}},    // 10^47
    {{false, 0xAF298D050E4396u, 32}, {false, 0xAF298Du, 32}},    // 10^48
    {{false, 0xDAF3F04651D47Bu, 35}, {false, 0xDAF3F0u, 35}},    // 10^49
    {{false, 0x88D8762BF324CDu, 39}, {false, 0x88D876u, 39}},    // 10^50
    {{false, 0xAB0E93B6EFEE00u, 42}, {false, 0xAB0E94u, 42}},    // 10^51
    {{false, 0xD5D238A4ABE980u, 45}, {false, 0xD5D239u, 45}},    // 10^52
    {{false, 0x85A36366EB71F0u, 49}, {false, 0x85A363u, 49}},    // 10^53
    {{false, 0xA70C3C40A64E6Cu, 52}, {false, 0xA70C3Cu, 52}},    // 10^54
    {{false, 0xD0CF4B50CFE207u, 55}, {false, 0xD0CF4Bu, 55}},    // 10^55
}};

namespace {

// A whole number of at least 1 lowered by 2^128 still lies in range.
Single scaled_down_dividend(Single value, int k) {
    // Dividend and row must change scale at the same k. If this limit and the table disagreed, the
    // quotient would be off by a factor of 2^128.
    if (k < FIRST_SCALED_DOWN_POWER) return value;
    // A value of at least 1 has E ≥ 1, so the lowest result is E = 1 − 128 = −127, the smallest
    // exponent a Single can hold. A fraction would fall below it and spoil the packed exponent
    // field.
    return Single{value.negative(), value.significand(), value.exponent() - SCALED_DOWN_BITS};
}

Wide scaled_down_dividend(Wide value, int k) {
    // The parameter is a copy, so the caller's number keeps its exponent.
    if (k >= FIRST_SCALED_DOWN_POWER) value.exponent -= SCALED_DOWN_BITS;
    return value;
}

}  // namespace

// n must stay within −55 to 38, since it indexes the table without a check. From 39 on a row lacks
// its factor 2^128, which only the division makes up for.
Single scale_by_power_of_ten(Single value, int n) {
    // The product can still leave the range: 2 × 10^38 is above 2^127, about 1.7 × 10^38, so
    // multiply raises "Overflow".
    if (n > 0) return multiply(value, POWER_OF_TEN_TABLE[n].single);
    if (n == 0) return value;
    // Dividing by 10^−n instead of multiplying by a negative power keeps the factor exact up to
    // 10^10, so 1 / 10 is rounded only once. For 1000 and n = −40 the dividend's E goes from 10 to
    // −118 and row 40 has E = 5, which gives 10^−37 with E = −122.
    return divide(scaled_down_dividend(value, -n), POWER_OF_TEN_TABLE[-n].single);
}

Wide scale_by_power_of_ten(Wide value, int n) {
    // Up to 10^24 the factor is exact and the product is rounded once; above that the factor
    // carries its own rounding too, at 56 bits.
    if (n > 0) return multiply(value, POWER_OF_TEN_TABLE[n].wide);
    if (n == 0) return value;
    // A quotient below 2^−128 comes back as zero, as for 1 / 10^39, so a caller can get zero from
    // a non-zero value.
    return divide(scaled_down_dividend(value, -n), POWER_OF_TEN_TABLE[-n].wide);
}

}  // namespace acbus
