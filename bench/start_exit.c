// The cost of a process: a static program that starts and exits at once.
int main(void) { return 0; }
