// The cost of a process: a C program that starts and exits at once.
int main(void) { return 0; }
