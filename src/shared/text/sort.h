#pragma once

#include <cstddef>

// Compares the elements at `a` and `b`: negative, zero or positive.
using GenCompare = int (*)(void* context, const void* a, const void* b);

// Exchanges two elements of `size` bytes.
using GenSwap = void (*)(void* a, void* b, size_t size);

// Sort in place, without recursion. A null `swap` means `gen_swap_bytes`. `gen_msort` keeps equal elements in their
// order; `gen_qsort` does not, and never allocates.
void gen_qsort(void* context, void* base, size_t count, size_t size, GenCompare compare, GenSwap swap);
void gen_msort(void* context, void* base, size_t count, size_t size, GenCompare compare, GenSwap swap);

// An element of a sorted array for which compare(context, key, element) is 0, or null.
void* gen_bsearch(void* context, const void* key, const void* base, size_t count, size_t size, GenCompare compare);

void gen_swap_bytes(void* a, void* b, size_t size);

// Orders an array of C strings by `gen_strcmp`.
int gen_compare_cstrings(void* context, const void* a, const void* b);

// The steps of the sorts. A range is [lo, hi).

// The median of three elements.
char* gen_sort_median3(void* context, char* a, char* b, char* c, GenCompare compare);

// The pivot of a range of `count` elements, more than five: the median of three samples, or in a long range of nine.
char* gen_sort_pivot(void* context, char* lo, char* hi, size_t count, size_t size, GenCompare compare);

// Sort a range; `swap` is not null. `indexes` holds a number for each element, which moves with it and breaks ties.
void gen_qsort_range(void* context, char* lo, char* hi, size_t size, GenCompare compare, GenSwap swap);
void gen_msort_range(void* context, char* lo, char* hi, size_t size, GenCompare compare, GenSwap swap, int* indexes);
