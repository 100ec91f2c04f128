// Linked with every object of one floor and the floors below it, and nothing else: a
// floor that calls into one above it fails to link here.
int main() { return 0; }
