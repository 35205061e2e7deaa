# The two front-door commands: `make run` and `make test`.
# Each does every set-up step itself on a fresh machine.

ARGS ?= /t /m
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

RELEASE_DIR := build/release
TEST_DIR    := build/test

.PHONY: run test deps release bench clean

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

clean:
	rm -rf build
