/* No static probes on DOS. */
#define STAP_PROBE2(provider, name, a, b) ((void)0)
