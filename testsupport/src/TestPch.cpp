// Carries the precompiled test framework that every test binary reuses.
int main() { return 0; }
