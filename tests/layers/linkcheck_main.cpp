// Linked with one layer's whole library and the layers below it: the build fails when a file of
// the layer calls into a layer above it.
int main() { return 0; }
