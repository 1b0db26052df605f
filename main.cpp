#include <cstdio>
int main() {
    std::printf("marvolt %s\n", MARVOLT_BUNDLE_VERSION);
    return 0;
}
