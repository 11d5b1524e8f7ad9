// The system's cryptographic random source, for seeds and keys.
#pragma once

// Fills *value with random bits; 0 on success, an errno value on failure.
int rand_s(unsigned int* value);
