// The entry of the layer check programs, which are linked and never run: the link
// alone tells that every call of a layer finds its callee in that layer or below.
int main() { return 0; }
