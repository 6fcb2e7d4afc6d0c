// A library the dynamic-library tests load: one exported function and one exported variable.
extern "C" {

__attribute__((visibility("default"))) int kiln_test_plugin_answer() { return 42; }
__attribute__((visibility("default"))) int kiln_test_plugin_value = 7;

}
