// Does nothing and exits with 0, as main without return does.
int main() {}
