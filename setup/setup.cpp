// TEMPORARY skeleton of the setup program.
int main() { return 0; }
