// Keeps the test-support library non-empty while it has no helpers of its own.
namespace ondaluz_test_support {
int placeholder = 0;
}
