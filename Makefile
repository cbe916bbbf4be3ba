# The two commands a player or engineer needs: `make play` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: play test bench build deps clang format clean fuzz

deps:
	@scripts/ensure-deps.sh

build: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

play: build
	./build/halfway $(ARGS)

test: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

bench: deps
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench -j $(JOBS) --target halfway_bench
	./build/bench/halfway_bench $(ARGS)

# Runs every fuzz target for FUZZ_SECONDS (default 600) on its corpus in
# fuzz/corpus/<target>; findings land in build/fuzz/findings/.
FUZZ_SECONDS ?= 600
FUZZ_TARGETS = level_file_fuzz prefs_file_fuzz sim_script_fuzz play_fuzz
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@mkdir -p build/fuzz/findings
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p build/fuzz/corpus/$$t && \
	  ./build/fuzz/$$t build/fuzz/corpus/$$t fuzz/corpus/$$t -max_total_time=$(FUZZ_SECONDS) -timeout=1 \
	    -max_len=4096 -artifact_prefix=build/fuzz/findings/$$t- -print_final_stats=1 || exit 1; \
	done

# Builds everything with clang as well, warnings as errors.
clang: deps
	@cmake --preset clang >/dev/null
	@cmake --build --preset clang -j $(JOBS)

format:
	@find src tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
