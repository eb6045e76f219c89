#include "src/startup.h"

int main() { return velmo::startup::run_program(); }
