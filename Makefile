# The two front-door commands: `make run` and `make test`.
# Each does every set-up step itself on a fresh machine.

ARGS ?= /t /m
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

RELEASE_DIR := build/release
TEST_DIR    := build/test
FUZZ_DIR    := build/fuzz
FUZZ_SECONDS ?= 60

.PHONY: run test deps release bench fuzz clean

deps:
	@sh scripts/install-deps.sh

release: deps
	@cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS) --target kalido kalsetup

# The program runs from data/, the folder that holds its picture, brush and
# printer folders; that folder is its drive C:.
run: release
	cd data && ../$(RELEASE_DIR)/kalido $(ARGS)

test: deps
	@cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALIDO_WERROR=ON >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)
	@cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

bench: release
	@cmake --build $(RELEASE_DIR) -j $(JOBS) --target kalido_bench
	@$(RELEASE_DIR)/kalido_bench

# The picture-file fuzzer for FUZZ_SECONDS seconds, from the seeds and what
# earlier runs found (kept in build/fuzz/corpus). Inputs that fail land in
# tests/fuzz/ilbm/crashes, which `make test` replays: commit them with the fix.
fuzz: deps
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DKALIDO_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target ilbm_fuzz
	@mkdir -p $(FUZZ_DIR)/corpus tests/fuzz/ilbm/crashes
	@$(FUZZ_DIR)/tests/fuzz/ilbm_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=1024 \
		-max_len=65536 -artifact_prefix=tests/fuzz/ilbm/crashes/ $(FUZZ_DIR)/corpus tests/fuzz/ilbm/seeds

clean:
	rm -rf build
