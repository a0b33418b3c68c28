# Convenience targets over scripts/setup.sh.
.PHONY: run test bench asan gcc deps
run:
	bash scripts/setup.sh run
test:
	bash scripts/setup.sh test
bench:
	bash scripts/setup.sh bench
asan:
	bash scripts/setup.sh asan
gcc:
	bash scripts/setup.sh gcc
deps:
	bash scripts/setup.sh deps
