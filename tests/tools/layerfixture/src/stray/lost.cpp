// One global int, zero at start because nothing sets it.
int x;
