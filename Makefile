# The two commands a player or engineer needs: `make play` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: play test bench build deps clang format format-check clean fuzz web serve-web measure-web

deps:
	@scripts/ensure-deps.sh

build: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

play: build
	./build/halfway $(ARGS)

# The browser build's tests run when emscripten is installed (they build
# `make web` first) and chromium is; otherwise they say why they skip.
test: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@if scripts/ensure-deps.sh --check web >/dev/null; then $(MAKE) --no-print-directory web; \
	else echo "The browser tests will be skipped: no emscripten (scripts/ensure-deps.sh web installs it)."; fi
	@command -v chromium >/dev/null || \
	  echo "The browser tests will be skipped: no chromium (scripts/ensure-deps.sh browser installs it)."
	@ctest --preset asan -j $(JOBS)

# The game for browsers: a static folder, build/web/, that any static server
# can host. serve-web serves it on http://localhost:$(PORT)/.
web:
	@scripts/ensure-deps.sh web
	@emcmake cmake --preset web >/dev/null
	@cmake --build --preset web -j $(JOBS)

# The browser build timed on a phone's processor and network in headless
# Chromium (a few minutes); figures to build/web-measurements.json, and a
# non-zero exit when a budget is missed (docs/web.md).
measure-web: web build
	@tests/web/measure.sh "$(CURDIR)/build/web" build/halfway

# HOST=0.0.0.0 serves every network this machine is on, so a phone on the
# same one can play: anyone there can reach it while it runs (README).
PORT ?= 8000
HOST ?= 127.0.0.1
serve-web: web
	@if [ "$(HOST)" = 127.0.0.1 ]; then echo "Serving build/web/ on http://localhost:$(PORT)/ (Ctrl+C stops)"; \
	else echo "Serving build/web/ to the network on port $(PORT): anyone on it can open the game (Ctrl+C stops)."; \
	  for ip in $$(hostname -I 2>/dev/null); do echo "  http://$$ip:$(PORT)/"; done; fi
	@python3 -m http.server $(PORT) --bind $(HOST) --directory build/web

# Every benchmark, five times each, medians and spread printed and written to
# build/bench/results.json. BENCH picks some (a regex), e.g. BENCH=Solver.
BENCH ?= .
bench: deps
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench -j $(JOBS) --target halfway_bench halfway
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./build/bench/halfway_bench --benchmark_filter='$(BENCH)' \
	  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
	  --benchmark_out=build/bench/results.json --benchmark_out_format=json $(ARGS)

# Runs every fuzz target at once for FUZZ_SECONDS (default 600) on its corpus
# in fuzz/corpus/<target>; each writes build/fuzz/<target>.log, and findings
# land in build/fuzz/findings/. Scratch files go to a RAM disk when there is one.
FUZZ_SECONDS ?= 600
FUZZ_TARGETS = level_file_fuzz prefs_file_fuzz sim_script_fuzz play_fuzz level_code_fuzz
FUZZ_TMP ?= $(if $(wildcard /dev/shm),/dev/shm,/tmp)
fuzz:
	@scripts/ensure-deps.sh fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@mkdir -p build/fuzz/findings
	@pids=; for t in $(FUZZ_TARGETS); do \
	  mkdir -p build/fuzz/corpus/$$t; \
	  TMPDIR=$(FUZZ_TMP) ./build/fuzz/$$t build/fuzz/corpus/$$t fuzz/corpus/$$t -max_total_time=$(FUZZ_SECONDS) \
	    -timeout=1 -max_len=4096 -artifact_prefix=build/fuzz/findings/$$t- -print_final_stats=1 \
	    >build/fuzz/$$t.log 2>&1 & pids="$$pids $$!"; \
	done; \
	failed=0; for p in $$pids; do wait $$p || failed=1; done; \
	for t in $(FUZZ_TARGETS); do \
	  printf '%-16s %s\n' $$t "$$(grep -E '^stat::number_of_executed_units' build/fuzz/$$t.log | awk '{print $$2 " inputs"}')"; \
	done; \
	ls build/fuzz/findings; exit $$failed

# Builds everything with clang as well, warnings as errors.
clang:
	@scripts/ensure-deps.sh clang
	@cmake --preset clang >/dev/null
	@cmake --build --preset clang -j $(JOBS)

# Rewrites the C++ files in the format of .clang-format; format-check only
# lists those that would change (CI runs it).
format:
	@scripts/ensure-deps.sh format
	@scripts/format-files.sh | xargs clang-format -i

format-check:
	@scripts/ensure-deps.sh format
	@scripts/check-format.sh

clean:
	rm -rf build
