#include <cstdio>
int main() {
    std::puts("cobranca");
    return 0;
}
